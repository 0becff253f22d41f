// CALVORIN_ASSERT(condition): an invariant the code relies on. Builds with
// CALVORIN_CHECKED (the sanitize and fuzz presets) trap where it fails; every
// other build compiles it to nothing and never evaluates the condition.
#ifndef CALVORIN_CHECK_H
#define CALVORIN_CHECK_H

#ifdef CALVORIN_CHECKED
#define CALVORIN_ASSERT(condition) ((condition) ? (void)0 : __builtin_trap())
#else
#define CALVORIN_ASSERT(condition) ((void)sizeof(condition))
#endif

#endif
