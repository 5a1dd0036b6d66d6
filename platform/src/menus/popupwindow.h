// The window of an open pop-up menu and the loop that tracks it, as the
// menu classes use them.
#pragma once

#include "vcl/Menus.h"

namespace menus {

// Opens the menu's window at the screen point, tracks it until it closes
// and answers the chosen item, or nullptr when none was chosen (or it was
// freed meanwhile). Answers nullptr at once for a menu with no visible item.
TMenuItem* TrackPopup(TPopupMenu* menu, TPoint at);

// An item or a menu is being freed: an open menu showing it closes without
// a choice, and the item is no longer answered as the choice.
void ItemGoing(TMenuItem* item);
void MenuGoing(TPopupMenu* menu);

// Where a menu of the given size opens for a point on a screen of the
// given size: to the right of and below the point; to the left of (above)
// it where it would cross the right (bottom) edge; then shifted to lie
// within the screen, its top-left corner kept on it.
TPoint PlaceMenu(TPoint at, TSize size, TSize screen);

}  // namespace menus
