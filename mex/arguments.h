// What the MEX-files after the sort (calvorin_ranks, calvorin_crowding,
// calvorin_select) share: reading their arguments and refusing them.
//
// A refusal ends the call through mexErrMsgIdAndTxt, with the identifier
// calvorin:<component>:<reason> and the message "<function>: <text>" (Octave
// puts the function's name in front by itself). The readers that allocate
// close the host memory before they refuse, so a refused call leaves nothing
// of its own behind. Each reader returns false after refusing, should the
// host's exit ever return. mexfilerequiredapiversion, which every MEX-file
// exports, is here too.
#ifndef CALVORIN_ARGUMENTS_H
#define CALVORIN_ARGUMENTS_H

#include "mexapi.h"
#include "selection.h"

typedef struct Gateway {
    const char *function;      // calvorin_ranks
    const char *component;     // ranks
    const char *memoryText;    // the refusal calvorin:<component>:memory, whatever ran out
} Gateway;

// A refusal's text, built without the C library (which a MEX-file does not
// always have) and cut short rather than overrun. Nothing written here holds
// a %, so the message can be mexErrMsgIdAndTxt's format as it is.
class Message {
public:
    Message() : length(0) { text[0] = '\0'; }
    Message &operator<<(const char *part);
    Message &operator<<(int64_t number);  // a count or a row number, never below 0
    const char *value() const { return text; }

private:
    char text[320];
    size_t length;
};

// Ends the call with the identifier calvorin:<component>:<reason>.
void refuse(const Gateway *gateway, const char *reason, const char *text);
// Reached only with an allocator that can fail, such as the C library's.
void refuseMemory(const Gateway *gateway);

// P: a real, full, two-dimensional double matrix of at least one column and
// any number of rows (none is an empty population), both counts within the
// core's reach.
typedef struct Population {
    const double *values;
    int32_t rows;
    int32_t columns;
} Population;
// False, refusing nothing, when the array is not one: the caller refuses
// with populationText, once it has closed what it opened.
bool readPopulation(const mxArray *array, Population *population);
extern const char *const populationText;

// FRONTS, the first output of Calvorin or fronts of the caller's own: a
// column cell array of real double columns (full or sparse) that together
// hold the row numbers 1 ... N exactly once. An empty column (0-by-1) is a
// front without members: it takes its number. The cells are read once,
// into host memory (opened here): the members (list), and every row's front
// number (rank, N entries; rows is N). closeFronts releases them and closes
// the host memory; a refusal has done so already.
typedef struct GivenFronts {
    FrontList list;
    int32_t rows;
    int32_t *rank;
} GivenFronts;
bool readFronts(const Gateway *gateway, const mxArray *array, GivenFronts *fronts);
void closeFronts(GivenFronts *fronts);
// RANK of FRONTS as a double column, with readFronts' checks and refusals
// (null after a refusal); host memory is opened and closed within.
mxArray *rankColumn(const Gateway *gateway, const mxArray *array);

// Row numbers and front numbers as MATLAB receives them: a double column.
mxArray *doubleColumn(const int32_t *values, int32_t count);

#endif
