#pragma once

// The program's document: it holds nothing and is never modified, so closing
// the program never asks to save.
class CTonnelixDoc {
public:
    bool OnNewDocument() { return true; }
    bool EstModifie() const { return false; }
};
