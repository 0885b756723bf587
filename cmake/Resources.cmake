# The app bundle of a build: ${ZENTROVA_BUNDLE_DIR} (<build>/resources).
#
# resources/ in the source tree holds what people edit: the information and settings files, the
# string tables, images as SVG sources (resources/images/<name>.svg) and vector animations
# (resources/animations/<name>.json). The bundle a program and the tests open is made from it at
# build time by the target zentrova_bundle (part of every build):
#   - every top-level entry of resources/ except images/ and animations/ is linked into the bundle,
#     so edited texts and settings are seen without a rebuild;
#   - images/ becomes a real folder: each SVG is rasterised with rsvg-convert at 2x and 3x
#     ("<name>@2x.png", "<name>@3x.png", the scale variants the named-image lookup picks from),
#     and any other file of images/ (photos, ready-made PNGs) is linked beside them;
#   - animations/ is linked as it stands; the vector animation player looks names up there.
# No PNG is kept in the source tree. Programs find the bundle because it is the first folder named
# "resources" above their executable; tests get it through ZENTROVA_RESOURCES (cmake/Zentrova.cmake).
#
# Run as a script (cmake -DSOURCE=... -DBUNDLE=... -P Resources.cmake), this file does the linking
# and removes what a deleted source left behind.

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_policy(VERSION 3.25)

    function(zentrova_link original link)
        if(IS_SYMLINK "${link}")
            file(READ_SYMLINK "${link}" current)
            if(current STREQUAL original)
                return()
            endif()
            file(REMOVE "${link}")
        elseif(EXISTS "${link}")
            # A real file or folder of an earlier layout; the source wins.
            file(REMOVE_RECURSE "${link}")
        endif()
        file(CREATE_LINK "${original}" "${link}" SYMBOLIC COPY_ON_ERROR)
    endfunction()

    get_filename_component(source_path "${SOURCE}" REALPATH)
    get_filename_component(bundle_path "${BUNDLE}" REALPATH)
    if(source_path STREQUAL bundle_path)
        message(FATAL_ERROR "the bundle would replace its own sources: build outside the source tree")
    endif()
    file(MAKE_DIRECTORY "${BUNDLE}" "${BUNDLE}/images")

    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${SOURCE}" "${SOURCE}/*")
    foreach(entry IN LISTS entries)
        if(NOT entry STREQUAL "images" AND NOT entry STREQUAL "animations")
            zentrova_link("${SOURCE}/${entry}" "${BUNDLE}/${entry}")
        endif()
    endforeach()

    file(GLOB_RECURSE image_files LIST_DIRECTORIES false RELATIVE "${SOURCE}/images" "${SOURCE}/images/*")
    foreach(file IN LISTS image_files)
        if(NOT file MATCHES "\\.svg$")
            get_filename_component(folder "${BUNDLE}/images/${file}" DIRECTORY)
            file(MAKE_DIRECTORY "${folder}")
            zentrova_link("${SOURCE}/images/${file}" "${BUNDLE}/images/${file}")
        endif()
    endforeach()

    if(IS_DIRECTORY "${SOURCE}/animations")
        zentrova_link("${SOURCE}/animations" "${BUNDLE}/animations")
    endif()

    # Links whose source is gone, and rasterised images whose SVG is gone.
    file(GLOB_RECURSE built LIST_DIRECTORIES false RELATIVE "${BUNDLE}" "${BUNDLE}/*")
    foreach(file IN LISTS built)
        if(IS_SYMLINK "${BUNDLE}/${file}" AND NOT EXISTS "${BUNDLE}/${file}")
            file(REMOVE "${BUNDLE}/${file}")
        elseif(file MATCHES "^images/(.*)@[23]x\\.png$")
            if(NOT EXISTS "${SOURCE}/images/${CMAKE_MATCH_1}.svg" AND NOT EXISTS "${SOURCE}/${file}")
                file(REMOVE "${BUNDLE}/${file}")
            endif()
        endif()
    endforeach()
    file(GLOB links LIST_DIRECTORIES true "${BUNDLE}/*")
    foreach(link IN LISTS links)
        if(IS_SYMLINK "${link}" AND NOT EXISTS "${link}")
            file(REMOVE "${link}")
        endif()
    endforeach()
    return()
endif()

set(ZENTROVA_RESOURCE_SOURCE_DIR ${PROJECT_SOURCE_DIR}/resources)
set(ZENTROVA_BUNDLE_DIR ${PROJECT_BINARY_DIR}/resources)
if(ZENTROVA_BUNDLE_DIR STREQUAL ZENTROVA_RESOURCE_SOURCE_DIR)
    message(FATAL_ERROR "Build in a folder of its own (cmake -B build/debug): the app bundle is made "
                        "in <build>/resources")
endif()

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) is needed to rasterise the app's "
                        "images; scripts/bootstrap installs it")
endif()

file(GLOB_RECURSE zentrova_svg_sources CONFIGURE_DEPENDS ${ZENTROVA_RESOURCE_SOURCE_DIR}/images/*.svg)
set(zentrova_rasterised_images)
foreach(svg IN LISTS zentrova_svg_sources)
    file(RELATIVE_PATH relative ${ZENTROVA_RESOURCE_SOURCE_DIR}/images ${svg})
    string(REGEX REPLACE "\\.svg$" "" stem "${relative}")
    get_filename_component(folder ${ZENTROVA_BUNDLE_DIR}/images/${stem} DIRECTORY)
    foreach(scale 2 3)
        set(png ${ZENTROVA_BUNDLE_DIR}/images/${stem}@${scale}x.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
            COMMAND ${RSVG_CONVERT} --zoom ${scale} --format png --output ${png} ${svg}
            DEPENDS ${svg}
            COMMENT "Rasterising images/${stem} at ${scale}x"
            VERBATIM)
        list(APPEND zentrova_rasterised_images ${png})
    endforeach()
endforeach()

add_custom_target(zentrova_bundle ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${ZENTROVA_RESOURCE_SOURCE_DIR} -DBUNDLE=${ZENTROVA_BUNDLE_DIR}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${zentrova_rasterised_images}
    COMMENT "Linking the app bundle"
    VERBATIM)

# ---- sounds spoken at build time
# zentrova_spoken_sound(<wav> <text>) speaks the text with espeak-ng (American English, 150 words a
# minute) into a WAV file at build time, so no recording is kept in the source tree. The output is
# appended to the list ZENTROVA_SPOKEN_SOUNDS of the calling folder.
find_program(ESPEAK_NG espeak-ng)
if(NOT ESPEAK_NG)
    message(FATAL_ERROR "espeak-ng (Debian package espeak-ng) speaks the app's sample answer; "
                        "scripts/bootstrap installs it")
endif()
function(zentrova_spoken_sound wav text)
    get_filename_component(folder ${wav} DIRECTORY)
    add_custom_command(
        OUTPUT ${wav}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${ESPEAK_NG} -v en-us -s 150 -w ${wav} ${text}
        COMMENT "Speaking \"${text}\""
        VERBATIM)
    set(ZENTROVA_SPOKEN_SOUNDS ${ZENTROVA_SPOKEN_SOUNDS} ${wav} PARENT_SCOPE)
endfunction()

# The answer that plays as the microphone where there is none (the settings' "microphone").
set(ZENTROVA_SPOKEN_SOUNDS)
zentrova_spoken_sound(${ZENTROVA_BUNDLE_DIR}/sounds/PolygraphAnswer.wav "yes I am telling the truth")
add_custom_target(zentrova_bundle_sounds DEPENDS ${ZENTROVA_SPOKEN_SOUNDS})
add_dependencies(zentrova_bundle zentrova_bundle_sounds)
# ---- end of sounds spoken at build time

# ---- the front camera's stand-in source: the Debian test photos with one face each (bootstrap
# unpacks them into build/testphotos), copied into the bundle's camera/front, which the settings'
# "camera" section names. Not kept in the source tree; without them the front camera has no source.
set(zentrova_front_camera_faces ${PROJECT_SOURCE_DIR}/build/testphotos/astronaut.png
    ${PROJECT_SOURCE_DIR}/build/testphotos/grace_hopper.jpg)
set(zentrova_front_camera_copies)
foreach(face IN LISTS zentrova_front_camera_faces)
    if(EXISTS ${face})
        get_filename_component(face_name ${face} NAME)
        set(copy ${ZENTROVA_BUNDLE_DIR}/camera/front/${face_name})
        add_custom_command(
            OUTPUT ${copy}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENTROVA_BUNDLE_DIR}/camera/front
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${face} ${copy}
            DEPENDS ${face}
            COMMENT "Copying the front camera's face photo ${face_name}"
            VERBATIM)
        list(APPEND zentrova_front_camera_copies ${copy})
    endif()
endforeach()
add_custom_target(zentrova_front_camera_faces DEPENDS ${zentrova_front_camera_copies})
add_dependencies(zentrova_bundle zentrova_front_camera_faces)
# ---- end of the front camera's source
