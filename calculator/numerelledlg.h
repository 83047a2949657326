#pragma once

#include "core/pageonglet.h"

// The calculator page of the tab sheet.
class CNumerelleDlg : public CPageOnglet {
    Q_OBJECT
public:
    explicit CNumerelleDlg(QWidget* parent = nullptr) : CPageOnglet(parent) {}
};
