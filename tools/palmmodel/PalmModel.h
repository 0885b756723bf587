#pragma once

#include "platform/foundation/Bytes.h"

namespace palmmodel {

// The palm-line model as a TFLite file: input float32 [1,192,192,3] (R, G, B in −1…1), output
// float32 [1,192,192,6] (channels 1, 2, 3: heart, head and life line; 0, 4, 5 held near 0).
//
// No training: every weight comes from a formula, so the file is the same on every run.
//   darkness   1×1 conv: minus the luma of the pixel;
//   ridges     7×7 conv, RELU: eight oriented ridge filters (second derivative of a Gaussian across
//              the orientation, a Gaussian along it), which answer dark creases a few pixels wide;
//   palm mask  1×1 conv and LOGISTIC: how skin-coloured the pixel is (red well above blue); an
//              7×7 depthwise box and LOGISTIC: only well inside the skin, so the hand's outline
//              and the gaps between fingers do not count as creases; multiplied into the ridges;
//   lines      1×1 conv: per line, the orientations it runs in; a 5×5 depthwise mean, so a line
//              covers its crease's width; plus a constant per line and pixel, high along the line's
//              usual place and low elsewhere (the positional prior); LOGISTIC.
[[nodiscard]] Bytes buildPalmLineModel();

}  // namespace palmmodel
