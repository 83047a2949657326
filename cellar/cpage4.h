#pragma once

#include "core/pageonglet.h"

class CPage4 : public CPageOnglet {
    Q_OBJECT
public:
    explicit CPage4(QWidget* parent = nullptr) : CPageOnglet(parent) {}
};
