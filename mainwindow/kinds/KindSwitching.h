#pragma once

// How a kind command switches the object list: the shape of its routine and the bottom bar's layout.

enum class KindShape {
    A, // tables, views, queries, routines, events
    B
};

enum class KindLayout {
    Hidden,       // the diagram control hidden
    Plain,        // the right-hand controls laid out again
    Synonym,      // writes 41 itself
    PublicSynonym // writes 49 itself
};
