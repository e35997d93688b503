/*
 * Builds the help window from its design, through InfoWindow's constructor.
 */
#include "app/help.h"

#include "windows/info_window_designs.h"

TFormHelp::TFormHelp(QWidget* parent) : InfoWindow(velmic::helpWindowDesign(), parent) {}
