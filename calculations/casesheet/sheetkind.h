#pragma once

// What a sheet holds: every worked answer, for the teacher, with or without the answers marked
// right under each; or the questions alone, for the student.
enum class SheetKind { AnswerKey, AcceptedKey, Questions };
