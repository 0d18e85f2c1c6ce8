/*
 * Ties each C handle to its library's release call through stateless deleters, where the pointer
 * type picks the overload. A unique_ptr skips its deleter when empty, so the calls get no null
 * handle. For counted handles an owner gives back exactly one reference: wrap a pointer only when
 * that reference is yours, and take another before giving the same handle to a second owner.
 */
#pragma once
// unique_ptr owners for the C handles of Cairo, Pango, GLib, fontconfig and FreeType.

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <memory>
#include FT_FREETYPE_H
#include <glib-object.h>
#include <pango/pango.h>

namespace qv::gdi {

// Most of these calls drop one reference, and the object lives on while others hold it; font
// options are not counted and are freed at once.
struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using CairoFontFacePtr = std::unique_ptr<cairo_font_face_t, CairoDeleter>;
using CairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, CairoDeleter>;
using CairoScaledFontPtr = std::unique_ptr<cairo_scaled_font_t, CairoDeleter>;

// gpointer is void*, so the compiler accepts any T; it must be a GObject type.
struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

// The description is freed outright, while the attribute list only loses one reference.
struct PangoDeleter {
  void operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
  }
  void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};
using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoDeleter>;
using PangoAttrListPtr = std::unique_ptr<PangoAttrList, PangoDeleter>;

struct FontconfigDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
  void operator()(FcStrList* list) const { FcStrListDone(list); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FontconfigDeleter>;
using FcConfigPtr = std::unique_ptr<FcConfig, FontconfigDeleter>;
using FcStrListPtr = std::unique_ptr<FcStrList, FontconfigDeleter>;

// FT_Done_FreeType also discards the library's remaining faces, so a face owner must be gone
// before its library owner.
struct FreeTypeDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FtFacePtr = std::unique_ptr<FT_FaceRec_, FreeTypeDeleter>;
using FtLibraryPtr = std::unique_ptr<FT_LibraryRec_, FreeTypeDeleter>;

}  // namespace qv::gdi
