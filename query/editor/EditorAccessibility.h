#pragma once

// The code editor's accessible. The text editor's own one counts every character before the caret at
// each caret move and copies every inserted text, a cost each key pays at the end of a long text; while
// no assistive technology listens, an editor gets the plain widget's accessible instead. When one starts
// listening, those plain ones are dropped, so that it is given the text editor's own from its first query.

// Installed once, by the first editor view.
void InstallEditorAccessibility();
