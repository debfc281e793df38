// What lets one script heap serve page after page: a record of the objects every page shares (the
// built-in objects and our prototypes, with everything they reach), checked after a page to see
// whether the page changed any of them, and a fresh global object for the next page.
//
// The functions are compiled inside the script engine's own source (the build appends them), as
// they read its object layout.
#pragma once

#include "duktape.h"

namespace trenmoor::html::duk {

struct SharedRecord;

// Records the heap's built-in objects (but the global object and its environment) and the own
// property values of the object at `roots`, with every object they reach through properties and
// prototypes: each one's attributes and own properties as they are now. The recorded objects
// are kept alive in the heap's stash. Made while no page uses the heap.
SharedRecord* recordShared(duk_context* ctx, duk_idx_t roots);

// Whether every recorded object still has the prototype, extensibility and own properties (names,
// values, attributes) it had when recorded.
bool sharedUnchanged(duk_context* ctx, const SharedRecord* record);

// Frees the record (its heap may be gone already).
void freeRecord(SharedRecord* record);

// Pushes a new function made from the script function at `source` as the engine makes one from
// its compiled template: the same code, its own object, the current global scope around it.
void pushClosure(duk_context* ctx, duk_idx_t source);

// Pushes a new object of the class, prototype and own properties of the object at `source`; a
// property whose value is the source itself gets the copy. Made to become a page's global object,
// with room for some more properties.
void pushCopy(duk_context* ctx, duk_idx_t source);

}  // namespace trenmoor::html::duk
