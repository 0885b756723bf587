/*
 * Draws the wave by moving a phase a little on each update and rebuilding one line per wave, which
 * then masks that wave's gradient. The layers are made once, on loading from the interface file,
 * and later updates only replace their paths. Paths, lines and gradients sit in parallel vectors
 * sharing one index.
 */
#include "Classes/AICenter/WaveView.h"

#include <cmath>
#include <numbers>

#include "Extensions/ColorExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kStep = 1.2;
constexpr const char* kWaveHex = "6EDDEF";

}  // namespace

WaveView::~WaveView() {
    if (linker) {
        linker->invalidate();
    }
}

void WaveView::awakeFromNib() {
    // The layers must exist before the first update, which draws only as many waves as there are
    // paths.
    View::awakeFromNib();
    setupWaveLayers();
    updateWave();
}

void WaveView::setupWaveLayers() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double screenWidth = ui::Screen::bounds().width();
    for (int i = 0; i < numberOfWaves; ++i) {
        auto line = ui::ShapeLayer::make();
        line->setFillColor(gfx::colors::clear);
        line->setShadowColor(gfx::colors::cyan);
        line->setLineWidth(i == 0 ? 2 : 1);
        line->setStrokeColor(gfx::colors::black);

        // Later waves are fainter: the middle of the gradient has alpha 1.0 for wave 0 and 0.7 for
        // wave 1, half that on either side.
        const double d = 1.0 - 0.3 * i;
        auto gradient = ui::GradientLayer::make();
        gradient->setStartPoint({0, 0});
        gradient->setEndPoint({1, 0});
        gradient->setColors({gfx::colors::clear, ColorExtension::initWithHexAlpha(kWaveHex, d / 2),
                             ColorExtension::initWithHexAlpha(kWaveHex, d),
                             ColorExtension::initWithHexAlpha(kWaveHex, d / 2), gfx::colors::clear});
        gradient->setFrame({0, 0, screenWidth + 50, bounds().height()});
        layer().addSublayer(gradient);

        // The three vectors must grow together; a second call would append another full set.
        colorLayers.push_back(gradient);
        lines.push_back(line);
        paths.emplace_back();
    }
}

std::vector<gfx::Point> WaveView::wavePoints(int index) const {
    std::vector<gfx::Point> points;
    // The factor is 1.0 for wave 0 and 0.7 for wave 1, so an _amplitude of 0.15 gives 0.15 and
    // 0.105.
    const double amplitude = ((1.0 - 0.2 * index) * 1.5 - 0.5) * _amplitude;
    const double width = bounds().width();
    const double height = bounds().height();
    if (!(width + density > 0)) {
        return points;
    }
    for (double x = 0; x < width + density; x += kStep) {
        const double angle = phase + frequency * (x / width) * 2 * std::numbers::pi;
        const double s = index == 0 ? std::sin(angle) : std::cos(angle);
        const double t = x / (width / 2) - 1;
        // A parabola pins the wave at the edges: at width 300, x = 0 gives 0, x = 75 gives 0.75
        // and x = 150 gives 1.
        const double scaling = 1 - t * t;
        points.push_back({x, amplitude * scaling * (height - 4) * s + height / 2});
    }
    return points;
}

void WaveView::updateWave() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Each update lowers both values by 0.01 until about -4 and -0.18, so the wave gradually
    // tightens and speeds up.
    if (updateFrequency && frequency > -4) {
        frequency -= 0.01;
        if (phaseShift > -0.18) {
            phaseShift -= 0.01;
        }
    }
    phase += phaseShift;
    for (int i = 0; i < numberOfWaves && i < static_cast<int>(paths.size()); ++i) {
        gfx::Path path;
        const auto points = wavePoints(i);
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (k == 0) {
                path.moveTo(points[k]);
            } else {
                path.lineTo(points[k]);
            }
        }
        paths[i] = path;
        lines[i]->setPath(path);
        colorLayers[i]->setMask(lines[i]);
    }
}

void WaveView::stopWave() {
    if (linker) {
        linker->invalidate();
        linker.reset();
    }
    // The paths are emptied but not removed, so the indexes still match and updateWave can draw
    // again.
    for (auto& path : paths) {
        path = gfx::Path();
    }
}
