#pragma once
// Room kept ahead in a list that must not grow in the middle of a frame: once it falls
// short of what is wanted it takes twice that, so it grows seldom and never by one.
#include <cstddef>

namespace eng {

template <class List>
void KeepRoomFor(List& list, size_t wanted) {
    if (list.capacity() < wanted) list.reserve(2 * wanted);
}

}  // namespace eng
