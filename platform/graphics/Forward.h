#pragma once

// Forward declarations of the graphics library, for headers that only pass these types around.
namespace gfx {

struct Point;
struct Size;
struct Rect;
struct EdgeInsets;
struct CornerRadii;
struct AffineTransform;
struct Color;
struct RGBA8;
struct Shadow;
struct StrokeStyle;
class Path;
class Gradient;
class Image;
class PixelBuffer;
class Canvas;
class Font;
struct TextStyle;
struct ParagraphStyle;
class AttributedText;
class TextLayout;

enum class ContentMode;
enum class ImageOrientation;
enum class Interpolation;
enum class PixelFormat;
enum class AlphaFormat;
enum class BlendMode;
enum class FillRule;
enum class RectCorner : unsigned;

}  // namespace gfx
