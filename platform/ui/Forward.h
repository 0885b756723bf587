#pragma once

// Forward declarations of the UI layer, for headers that only pass these types around.
namespace ui {

class Animation;
class BasicAnimation;
class KeyframeAnimation;
class AnimationGroup;
class Transition;
class AnimationDelegate;
class TimingFunction;
class Layer;
class LayerHost;
class ShapeLayer;
class GradientLayer;
class DisplayLink;
class Responder;
class Touch;
class Event;
struct KeyEvent;
class View;
class Control;
class Button;
class Label;
class ImageView;
class ActivityIndicatorView;
class Window;
class RootContent;

}  // namespace ui
