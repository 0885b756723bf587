#pragma once

// Forward declarations of the layout layer, for headers that only pass these types around.
namespace ui::layout {

class Variable;
struct Term;
class Expression;
class Constraint;
class Strength;
class Solver;
class Status;
class LayoutItem;
struct Anchor;
struct SafeAreaGuide;
struct IntrinsicSize;
class LayoutConstraint;
class Engine;
class ConstraintMaker;
class ConstraintDescription;
struct MakeResult;

enum class Error : unsigned char;
enum class Relation;
enum class Attribute : unsigned char;
enum class Axis : unsigned char;

}  // namespace ui::layout
