#pragma once

// What a brain-teaser question screen shows: the current level, played against the clock, or a
// passed level with its answer.
enum class BrainTwistsQuestionVCType { QuestionType, AnswerType };
