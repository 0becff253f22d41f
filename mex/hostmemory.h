// The host memory that hostmemory.cpp hands the core lasts one call of the
// MEX-file: the gateway opens it before the sort and closes it once the sort
// has released everything. A call the host ends leaves it unclosed; the host
// frees its memory then, and the next call's opening forgets it.
#ifndef CALVORIN_HOSTMEMORY_H
#define CALVORIN_HOSTMEMORY_H

void openHostMemory(void);
void closeHostMemory(void);

#endif
