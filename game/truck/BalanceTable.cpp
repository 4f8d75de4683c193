/*
 * Picks a truck's record by slot; the pointer leads into the component and lives no longer than
 * it.
 */
#include "game/truck/BalanceTable.h"

BalanceTable::CarBalance* BalanceTable::GetCarBalance(int32_t a) {
    switch (a) {
        case 0: return &car1;
        case 1: return &car2;
        case 2: return &car3;
        case 3: return &car4;
        case 4: return &car5;
        default: return nullptr;
    }
}
