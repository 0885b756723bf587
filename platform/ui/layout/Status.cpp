/*
 * Turns a layout Error into a fixed English phrase. The phrases are string literals, so the
 * returned pointer stays valid for the whole program and must not be freed.
 */
#include "platform/ui/layout/Status.h"

namespace ui::layout {

// The switch has no default, which lets a compiler warn when a new enumerator lacks a case.
const char* describe(Error error) {
    switch (error) {
        case Error::duplicateConstraint:
            return "the constraint is already installed";
        case Error::unknownConstraint:
            return "the constraint is not installed";
        case Error::unsatisfiableConstraint:
            return "a required constraint contradicts the installed required constraints";
        case Error::duplicateEditVariable:
            return "the variable is already an edit variable";
        case Error::unknownEditVariable:
            return "the variable is not an edit variable";
        case Error::requiredEditStrength:
            return "an edit variable cannot be required";
        case Error::invalidAttributes:
            return "the attributes cannot be related";
        case Error::noCommonAncestor:
            return "the items share no ancestor";
        case Error::noEngine:
            return "the constraint was never installed in a layout engine";
    }
    // Reached only by a value that matches no case.
    return "unknown layout error";
}

}  // namespace ui::layout
