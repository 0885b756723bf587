/*
 * Supplies the factory through which the current environment gets its one set of rating hooks.
 */
#include "Classes/Question/QuestionGradeHooks.h"

#include <memory>

#include "platform/foundation/Environment.h"

QuestionGradeHooks& QuestionGradeHooks::shared() {
    return foundation::Environment::current().shared<QuestionGradeHooks>(
        +[] { return std::make_unique<QuestionGradeHooks>(); });
}
