// The calls a browser page makes on the game it plays: whether the start menu shows, whether the
// game has settled, and starting a mod by name as a start-menu button does (for a mod the player
// brought from disk).
#pragma once

namespace stairwise {

class GameScene;

// The game the page's calls reach from now on (nullptr: none). Natively nothing calls them.
void OfferToBrowserPage(GameScene* game);

}  // namespace stairwise
