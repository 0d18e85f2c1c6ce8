// Counts the Cairo calls a program makes to stroke, fill and show glyphs, and prints the counts
// to standard error when it ends. Not linked into anything: preload it into a program,
//
//     LD_PRELOAD=build/bench/libcairo_calls.so build/bench/score_to_pdf FILE.mid out.pdf
//
// Each call is passed on to Cairo unchanged.

#include <cairo.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

namespace {

struct Counts {
  std::atomic<long> strokes{0};
  std::atomic<long> fills{0};
  std::atomic<long> glyphCalls{0};
  std::atomic<long> glyphs{0};
  ~Counts() {
    std::fprintf(stderr, "cairo calls: strokes %ld fills %ld glyph calls %ld (glyphs %ld)\n",
                 strokes.load(), fills.load(), glyphCalls.load(), glyphs.load());
  }
};

Counts counts;

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void cairo_stroke(cairo_t* cr) {
  static const auto next = Next<void (*)(cairo_t*)>("cairo_stroke");
  ++counts.strokes;
  next(cr);
}

void cairo_stroke_preserve(cairo_t* cr) {
  static const auto next = Next<void (*)(cairo_t*)>("cairo_stroke_preserve");
  ++counts.strokes;
  next(cr);
}

void cairo_fill(cairo_t* cr) {
  static const auto next = Next<void (*)(cairo_t*)>("cairo_fill");
  ++counts.fills;
  next(cr);
}

void cairo_fill_preserve(cairo_t* cr) {
  static const auto next = Next<void (*)(cairo_t*)>("cairo_fill_preserve");
  ++counts.fills;
  next(cr);
}

void cairo_show_glyphs(cairo_t* cr, const cairo_glyph_t* glyphs, int count) {
  static const auto next = Next<void (*)(cairo_t*, const cairo_glyph_t*, int)>("cairo_show_glyphs");
  ++counts.glyphCalls;
  counts.glyphs += count;
  next(cr, glyphs, count);
}

void cairo_show_text_glyphs(cairo_t* cr, const char* utf8, int utf8Length,
                            const cairo_glyph_t* glyphs, int count,
                            const cairo_text_cluster_t* clusters, int clusterCount,
                            cairo_text_cluster_flags_t flags) {
  static const auto next =
      Next<void (*)(cairo_t*, const char*, int, const cairo_glyph_t*, int,
                    const cairo_text_cluster_t*, int, cairo_text_cluster_flags_t)>(
          "cairo_show_text_glyphs");
  ++counts.glyphCalls;
  counts.glyphs += count;
  next(cr, utf8, utf8Length, glyphs, count, clusters, clusterCount, flags);
}
}
