// The page table: the one list of every page the window docks. The shell reads it to create
// the pages (LoadForms), to dock them into their tab sheets, to float and re-dock them, for
// the close sequence and for the help button's document. Adding a page is one row here
// plus its folder.
//
// The main frame shows its rows in table order, then the sheet "其他功能" holding the nested
// frame (its rows in table order), then the program-settings sheet; both of those belong to
// the shell itself.
#pragma once

#include <QString>

#include <span>

class PageForm;
struct PageContext;

enum class PageFrameId { Main, Other };

struct PageRow {
    const char* className;   // TForm_rx1
    const char* objectName;  // Form_rx1
    const char* sheetName;   // TabSheet_rx1
    const char* caption;     // the tab's caption, in the source language (pageCaption translates it)
    PageFrameId frame;
    bool canFloat;
    const char* floatTitle;  // window title while floated; empty when it may not float (pageFloatTitle)
    // Position in the close sequence: the written order of the pages' on-close handlers
    // (1 first); 0 runs after those, in table order.
    int closeOrder;
    // The page's help document in the program data folder; empty when it has none.
    const char* helpFile;
    // Creates the page from its context, with its identity from this row.
    PageForm* (*create)(const PageContext& context, const PageRow& row);
};

std::span<const PageRow> pageTable();
const PageRow* pageRowByObjectName(const QString& objectName);

// The row's caption and floating title in the interface language.
QString pageCaption(const PageRow& row);
QString pageFloatTitle(const PageRow& row);
