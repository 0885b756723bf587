#include "platform/graphics/internal/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace gfx::internal {

namespace {

// Font files are rejected by extension and accepted by name, so folders are still walked: a glob
// that rejected every path would also prune the folders that hold the accepted faces.
constexpr const char* kRejectedExtensions[] = {"*.ttf", "*.ttc",    "*.otf", "*.otc",  "*.pfa",  "*.pfb",
                                               "*.pcf", "*.pcf.gz", "*.bdf", "*.woff", "*.woff2"};

constexpr const char* kTableFamilies[] = {"NotoSans", "NotoSerif"};
constexpr const char* kWeights[] = {"Thin",     "ExtraLight", "Light",     "Regular", "Medium",
                                    "SemiBold", "Bold",       "ExtraBold", "Black"};

constexpr const char* kOtherAccepted[] = {
    // Every other Noto family in its regular and bold face: the fallback for other scripts.
    "*/Noto*-Regular.ttf",  "*/Noto*-Bold.ttf",     "*/NotoSansCJK-*.ttc",
    "*/NotoSerifCJK-*.ttc", "*/NotoColorEmoji.ttf", "*/DejaVu*.ttf",
};

void addGlob(std::string& xml, const std::string& glob) {
    xml += "<glob>";
    xml += glob;
    xml += "</glob>";
}

std::string privateConfiguration(const char* systemFile) {
    std::string xml = "<?xml version=\"1.0\"?><fontconfig>";
    if (systemFile != nullptr) {
        // The machine's file names its font folders, cache folders and rules.
        xml += "<include ignore_missing=\"yes\">";
        for (const char* c = systemFile; *c != '\0'; ++c) {
            switch (*c) {
                case '&':
                    xml += "&amp;";
                    break;
                case '<':
                    xml += "&lt;";
                    break;
                case '>':
                    xml += "&gt;";
                    break;
                default:
                    xml += *c;
            }
        }
        xml += "</include>";
    }
    xml += "<selectfont><acceptfont>";
    for (const char* family : kTableFamilies) {
        addGlob(xml, std::string("*/") + family + "-Italic.ttf");
        for (const char* weight : kWeights) {
            addGlob(xml, std::string("*/") + family + "-" + weight + ".ttf");
            addGlob(xml, std::string("*/") + family + "-" + weight + "Italic.ttf");
        }
    }
    for (const char* glob : kOtherAccepted) {
        addGlob(xml, glob);
    }
    xml += "</acceptfont><rejectfont>";
    for (const char* glob : kRejectedExtensions) {
        addGlob(xml, glob);
    }
    xml += "</rejectfont></selectfont></fontconfig>";
    return xml;
}

void install() {
    const char* keep = std::getenv("ZENTROVA_SYSTEM_FONTCONFIG");
    if (keep != nullptr && std::strcmp(keep, "1") == 0) {
        return;
    }
    FcChar8* systemFile = FcConfigFilename(nullptr);
    const std::string xml = privateConfiguration(reinterpret_cast<const char*>(systemFile));
    FcStrFree(systemFile);
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        return;
    }
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        std::fprintf(stderr, "graphics: the private font configuration failed; using the machine's\n");
        FcConfigDestroy(config);
        return;
    }
    // fontconfig keeps its own reference to the current configuration.
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);
}

}  // namespace

void installPrivateFontConfig() {
    static std::once_flag once;
    std::call_once(once, install);
}

int configuredFaceCount() {
    installPrivateFontConfig();
    FcFontSet* fonts = FcConfigGetFonts(FcConfigGetCurrent(), FcSetSystem);
    return fonts != nullptr ? fonts->nfont : 0;
}

}  // namespace gfx::internal
