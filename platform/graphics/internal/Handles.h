/*
 * Names an owning handle type for each Cairo, Pango and fontconfig object the library holds,
 * pairing it with the release function its C library requires.
 */
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pango.h>

#include "platform/foundation/UniqueHandle.h"

// The C handles the graphics library owns (Cairo, Pango, fontconfig), each released exactly once
// by the platform's one handle template.
namespace gfx::internal {

// Free is a template argument, so the release function is fixed by the type and cannot be mixed up
// at run time.
template <typename T, auto Free>
using Handle = foundation::UniqueHandle<T, foundation::HandleDeleter<Free>>;

// Gives up one reference; the object lives on while others hold theirs. A handle must therefore be
// given a reference it owns, not a borrowed pointer.
struct GObjectDeleter {
    void operator()(void* object) const noexcept { g_object_unref(object); }
};
// For GObject types, which all share g_object_unref and so need no function argument.
template <typename T>
using GObjectHandle = foundation::UniqueHandle<T, GObjectDeleter>;

using CairoSurface = Handle<cairo_surface_t, cairo_surface_destroy>;
using CairoContext = Handle<cairo_t, cairo_destroy>;
using CairoPattern = Handle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoFontOptions = Handle<cairo_font_options_t, cairo_font_options_destroy>;
using PangoLayoutHandle = GObjectHandle<PangoLayout>;
using PangoContextHandle = GObjectHandle<PangoContext>;
using PangoFontMapHandle = GObjectHandle<PangoFontMap>;
using PangoFontDescriptionHandle = Handle<PangoFontDescription, pango_font_description_free>;
using PangoAttrListHandle = Handle<PangoAttrList, pango_attr_list_unref>;
using PangoLayoutIterHandle = Handle<PangoLayoutIter, pango_layout_iter_free>;
using FcPatternHandle = Handle<FcPattern, FcPatternDestroy>;
using FcFontSetHandle = Handle<FcFontSet, FcFontSetDestroy>;
using FcObjectSetHandle = Handle<FcObjectSet, FcObjectSetDestroy>;

}  // namespace gfx::internal
