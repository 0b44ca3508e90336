// The two callbacks the store calls while it writes GPX files, with its user word first. They
// run on store threads under the store's lock and touch only their arguments and the constant
// texts. *outLength brings the room of out and takes back the bytes written; a result that
// would not fit is not written (0).
#pragma once

#include <cstdint>

// A track's media-list text with one media point id per entry: every entry without a ptid
// gets its id. 1 with the completed list (in the input's encoding and GPX form) in out.
int FillMediaListPointIds(void* user, const void* text, uint32_t length, void* out, uint32_t* outLength,
                          const uint32_t* ids, uint32_t count);
// The head of a GPX file the store rewrites: the extension schema is added to its
// xsi:schemaLocation unless listed already. 1 with the text (changed or not) in out.
int AddCvnSchemaLocation(void* user, const void* head, uint32_t length, void* out, uint32_t* outLength);
