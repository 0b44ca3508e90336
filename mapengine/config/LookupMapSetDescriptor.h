// The descriptor of a map set by its path, for the user interface, the component start-up and
// the searches.
#pragma once

class CMapSetDescriptorRef;

// Stores into *out a holder carrying one use for the caller, who drops it with
// CMapSetDescriptorRef::Release: the open map entry's holder when an entry's path equals path
// byte for byte, else a holder of a descriptor read afresh (not kept: the next lookup of a
// closed map set reads the file again). *out is null, or its holder has no descriptor, when
// memory ran out. Returns out.
CMapSetDescriptorRef** LookupMapSetDescriptor(CMapSetDescriptorRef** out, const char* path);
