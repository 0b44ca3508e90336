// Operations across the kinds: counts, free default names, deleting every object of some
// kinds, and clearing every geocache's favourite mark in the store and in its GPX file.
#pragma once

#include "UgdsObjects.h"

#include <cstdint>

class UGDS;

// Objects of a kind; -1 for a kind that is not counted.
int UGDS_GetCount(UGDS& engine, UGDS_Object_e kind);
// A name no object of the kind has yet, into out (120 units): the prefix alone first unless
// numberFirst, then prefix and numbers from first on, zero-padded to digits when above 0.
// 1, or 0 when none fits or the kind has no names of this sort.
int UGDS_MakeUniqueName(UGDS& engine, UGDS_Object_e kind, char16_t* out, const char16_t* prefix, bool numberFirst,
                        int first, int digits);
// Deletes every object of the kinds in the mask (media points: of the sub-types 1 pictures,
// 2 sounds, 4 videos) in one write session. 1, or 0 when a step failed.
int UGDS_DeleteObjects(UGDS& engine, uint32_t kinds, uint32_t mediaSubTypes);
// Geocaches only: the favourites whose files are on mounted storages lose their mark; their
// number, or -1.
int ClearAllFavorites(UGDS& engine, UGDS_Object_e kind);
// The first favourite mark ("1" or "true") inside the object's text becomes "0". 1 also when
// the text has none; 0 when the file cannot be read or written.
int UGDS_ClearFavoriteInFile(UGDS& engine, uint32_t slot, uint32_t offset, uint32_t length);

// The address book deletes its own sub-types (mask of 1 << sub-type) with its own sessions;
// it installs itself here. Without one there is no address book to delete.
using UgdsAddressBookDeleter = int (*)(UGDS& engine, uint32_t subTypes);
void UGDS_SetAddressBookDeleter(UgdsAddressBookDeleter deleter);
