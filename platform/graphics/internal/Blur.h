#pragma once

// Gaussian blur approximated by three box blurs per axis, for shadows. Works in place on an
// 8-bit alpha bitmap; pixels outside it count as transparent.
namespace gfx::internal {

void blurAlpha(unsigned char* data, int width, int height, int stride, double sigma);

}  // namespace gfx::internal
