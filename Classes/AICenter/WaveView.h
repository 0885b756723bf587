#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Path.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/View.h"

// The lie detector's live sound wave: `numberOfWaves` sine-like lines whose height follows the
// amplitude the hold-to-test panel sets from the input level. Each wave is a horizontal gradient
// seen through its line's stroke. Made only by an interface file (there is no frame constructor);
// the panel drives it with a display link that it stores as `linker`. Main thread only.
class WaveView : public ui::View {
public:
    explicit WaveView(ui::FromInterfaceFile) {}
    ~WaveView() override;

    double phase = 0;
    double _amplitude = 0.15;
    std::string waveColor = "000000";
    int numberOfWaves = 2;
    double lineWidth = 2.0;
    double idleAmplitude = 0.15;
    double frequency = -1.2;
    double density = 5.0;
    double phaseShift = -0.05;
    // Owned here, so that dropping the view stops the frames.
    std::unique_ptr<ui::DisplayLink> linker;
    std::vector<gfx::Path> paths;
    std::vector<std::shared_ptr<ui::ShapeLayer>> lines;
    std::vector<std::shared_ptr<ui::GradientLayer>> colorLayers;
    bool updateFrequency = false;
    double lastAmplitude = 0;
    double level = 0;

    void updateMeters() { updateWave(); }
    void updateWave();
    void stopWave();
    void setupWaveLayers();

    // The points of wave `index` for the current phase, amplitude and bounds.
    [[nodiscard]] std::vector<gfx::Point> wavePoints(int index) const;

    void awakeFromNib() override;
};
