#pragma once
// A page on the simulated controller (SimLine) for each end-to-end test,
// opened as OpenPage opens it once the line is up.
#include "page_fixture.h"
#include "sim_line.h"

#include <string>

template <class Page> class PageOnTheSimulator : public PageFixture {
protected:
    void SetUp() override { page = &open<Page>(); }

    SimLine line;
    SimProcess& sim = line.sim;
    LinkLibrary& library = line.library;
    Page* page = nullptr;
};
