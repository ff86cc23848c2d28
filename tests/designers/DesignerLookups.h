#pragma once

// What tests outside the designers' folders read of a designer, compiled once in the designers' test
// library so that such a test includes no designer's header.

class KRVViewController;
class QObject;

// The tab's controller when it is a user designer, else null.
KRVViewController *UserDesignerOf(QObject *tab);
