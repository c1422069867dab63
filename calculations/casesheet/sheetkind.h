#pragma once

// What a sheet holds: every worked answer, for the teacher, or the questions alone, for the
// student.
enum class SheetKind { AnswerKey, Questions };
