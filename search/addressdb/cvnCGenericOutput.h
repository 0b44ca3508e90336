// Result lists: a vector of item pointers that may own its items. Lists the destination search
// fills for its callers own their items; a list that does not own them only forgets them.
//
// Each item keeps the deleter of the type it was added as, so DeleteAll destroys an item (or
// an array of items) as the type it was allocated as, never through a base pointer. An array
// must therefore be added as a pointer to its element type.
#pragma once

#include <type_traits>
#include <vector>

class cvnCGenericOutput {
public:
    // Frees the vector only: the owned items go with the derived list's DeleteAll.
    virtual ~cvnCGenericOutput() = default;
    cvnCGenericOutput(const cvnCGenericOutput&) = delete;
    cvnCGenericOutput& operator=(const cvnCGenericOutput&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetItemCount() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }
    bool ItemsAreArrays() const { return m_itemsAreArrays; }
    bool OwnsItems() const { return m_ownsItems; }

    // These drop pointers without deleting the items. Out of range, nothing happens.
    void Clear() { m_items.clear(); }
    void RemoveLast();
    void RemoveAt(int index);
    // Deletes the items when the list owns them, then empties it.
    void DeleteAll();

protected:
    using Deleter = void (*)(void* item);

    cvnCGenericOutput(bool itemsAreArrays, bool ownsItems)
        : m_itemsAreArrays(itemsAreArrays), m_ownsItems(ownsItems)
    {
    }

    // False when the vector cannot grow: the item is not kept and stays the caller's.
    bool AddItem(void* item, Deleter deleter);
    // Null when the index is not below the count.
    void* ItemAt(int index) const;

private:
    struct Entry {
        void* item;
        Deleter deleter;
    };

    bool m_itemsAreArrays;
    bool m_ownsItems;
    std::vector<Entry> m_items;
};

template <class T>
class cvnCPlaceOutput : public cvnCGenericOutput {
public:
    cvnCPlaceOutput(bool itemsAreArrays, bool ownsItems) : cvnCGenericOutput(itemsAreArrays, ownsItems) {}
    ~cvnCPlaceOutput() override { DeleteAll(); }

    // An item of type U (T or derived from it); with the arrays flag, the first element of an
    // array of U made with new[].
    template <class U>
    bool Add(U* item)
    {
        static_assert(std::is_base_of_v<T, U> || std::is_same_v<T, U>, "items are of the list's type");
        T* base = item;
        Deleter deleter = ItemsAreArrays() ? &DeleteArray<U> : &DeleteOne<U>;
        return AddItem(base, deleter);
    }

    T* GetAt(int index) const { return static_cast<T*>(ItemAt(index)); }
    T* GetItem(int index) const { return GetAt(index); }

private:
    template <class U>
    static void DeleteOne(void* item)
    {
        delete static_cast<U*>(static_cast<T*>(item));
    }
    template <class U>
    static void DeleteArray(void* item)
    {
        delete[] static_cast<U*>(static_cast<T*>(item));
    }
};

class cvnBCPlace;

// The place-search screens' result list: single places, owned, deleted when it is cleared with
// DeleteAll or destroyed. Clear hands the pointers over without deleting them.
class PlaceOutput : public cvnCPlaceOutput<cvnBCPlace> {
public:
    PlaceOutput() : cvnCPlaceOutput<cvnBCPlace>(false, true) {}
};
