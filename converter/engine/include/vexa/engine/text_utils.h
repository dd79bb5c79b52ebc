// String operations and whole-file line edits with which every step of the
// converter rewrites form texts, units, headers and project files: both
// headers at once.
#pragma once

#include "vexa/engine/file_edits.h"
#include "vexa/engine/string_ops.h"
