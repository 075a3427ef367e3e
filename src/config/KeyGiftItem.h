#pragma once

#include "config/KeyGiftData.h"
#include "config/KeyItemOut.h"

namespace OrvekGames::Keys {

/// One possible gift of a chest, authored as a config asset: its weight in the draw and what it
/// grants.
class KeyGiftItem {
public:
    virtual ~KeyGiftItem() = default;

    /// The gift's weight in the draw; 0 or less never draws it.
    virtual int GetQuantity(const KeyGiftData& data) const = 0;
    /// Grants the gift into the records of `data` and describes it in `keyItemOut`; true when granted.
    virtual bool OnGetItem(const KeyGiftData& data, KeyItemOut& keyItemOut) const = 0;
    /// The gift's kind as the draw's log names it ("OrvekGames.Keys.KeyCoinItem").
    virtual const char* FullTypeName() const = 0;

protected:
    KeyGiftItem() = default;
    KeyGiftItem(const KeyGiftItem&) = default;
    KeyGiftItem& operator=(const KeyGiftItem&) = default;
};

}  // namespace OrvekGames::Keys
