/*
 * Creates size-checked ARGB32 surfaces and turns stored bitmaps upright. uprightSurface() draws
 * the raw bitmap through orientationMatrix() into a surface from createSurface(), so its result
 * obeys the same size limits as other bitmaps made there.
 */
#include "platform/graphics/internal/Surfaces.h"

namespace gfx::internal {

bool isAllowedPixelSize(long long width, long long height) {
    // The side limits are tested before the product, so two sides near 4294967295, as a PNG header
    // can declare, never reach a multiplication that would overflow.
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           width * height <= Image::kMaxPixels;
}

CairoSurface createSurface(int width, int height) {
    if (!isAllowedPixelSize(width, height)) {
        return {};
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo returns an error surface rather than null when it fails; callers get an empty handle
    // instead.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return {};
    }
    return surface;
}

// The offsets are whole sides, w and h, because the matrix maps pixel edges, not indices. For a 4
// × 2 bitmap turned right, the corner (0, 0) goes to (2, 0), so the first pixel fills the top
// right cell of the 2 × 4 result.
cairo_matrix_t orientationMatrix(ImageOrientation orientation, int rawWidth, int rawHeight) {
    const double w = rawWidth;
    const double h = rawHeight;
    cairo_matrix_t m;
    // cairo_matrix_init(xx, yx, xy, yy, x0, y0): x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0.
    switch (orientation) {
        case ImageOrientation::up:
            cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0);
            break;
        case ImageOrientation::down:
            cairo_matrix_init(&m, -1, 0, 0, -1, w, h);
            break;
        case ImageOrientation::left:  // a quarter turn anticlockwise: (x, y) -> (y, w - x)
            cairo_matrix_init(&m, 0, -1, 1, 0, 0, w);
            break;
        case ImageOrientation::right:  // a quarter turn clockwise: (x, y) -> (h - y, x)
            cairo_matrix_init(&m, 0, 1, -1, 0, h, 0);
            break;
        case ImageOrientation::upMirrored:
            cairo_matrix_init(&m, -1, 0, 0, 1, w, 0);
            break;
        case ImageOrientation::downMirrored:
            cairo_matrix_init(&m, 1, 0, 0, -1, 0, h);
            break;
        case ImageOrientation::leftMirrored:  // transpose: (x, y) -> (y, x)
            cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0);
            break;
        case ImageOrientation::rightMirrored:  // (x, y) -> (h - y, w - x)
            cairo_matrix_init(&m, 0, -1, -1, 0, h, w);
            break;
    }
    return m;
}

CairoSurface uprightSurface(const Image& image) {
    cairo_surface_t* raw = image.cairoSurface();
    if (image.orientation() == ImageOrientation::up) {
        // The extra reference balances the release by the handle. The result shares its pixels
        // with image, so drawing on it would change the image.
        return CairoSurface(cairo_surface_reference(raw));
    }
    const int rw = cairo_image_surface_get_width(raw);
    const int rh = cairo_image_surface_get_height(raw);
    const bool turn = isQuarterTurn(image.orientation());
    // A quarter turn swaps the sides.
    CairoSurface out = createSurface(turn ? rh : rw, turn ? rw : rh);
    if (!out) {
        return {};
    }
    CairoContext cr(cairo_create(out.get()));
    const cairo_matrix_t m = orientationMatrix(image.orientation(), rw, rh);
    // The matrix must be set before the source, because Cairo fixes a source's placement by the
    // matrix in force when it is set.
    cairo_set_matrix(cr.get(), &m);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), raw, 0, 0);
    // Pixels land exactly on pixels here, so nearest copies them without smoothing.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    cairo_paint(cr.get());
    cairo_surface_flush(out.get());
    return out;
}

cairo_filter_t cairoFilter(Interpolation interpolation) {
    switch (interpolation) {
        case Interpolation::nearest:
            return CAIRO_FILTER_NEAREST;
        case Interpolation::linear:
            return CAIRO_FILTER_BILINEAR;
        case Interpolation::high:
            return CAIRO_FILTER_GOOD;
    }
    return CAIRO_FILTER_GOOD;
}

}  // namespace gfx::internal
