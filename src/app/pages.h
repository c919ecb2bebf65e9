// The page references every part of the window reaches the pages through. Set once by the
// main window's LoadForms; null before the first show.
#pragma once

class TForm_main;
class TForm_rx1;
class TForm_rx2;
class TForm_wave;
class TForm_state;
class TForm_set;
class TForm_excel;
class TForm_control;
class TForm_binup;
class TForm_help;
class TForm_mavlink;
class TForm_cam;
class TForm_radiolocation;
class TForm_radiolink;

extern TForm_main* Form_main;
extern TForm_rx1* Form_rx1;
extern TForm_rx2* Form_rx2;
extern TForm_wave* Form_wave;
extern TForm_state* Form_state;
extern TForm_set* Form_set;
extern TForm_excel* Form_excel;
extern TForm_control* Form_control;
extern TForm_binup* Form_binup;
extern TForm_help* Form_help;
extern TForm_mavlink* Form_mavlink;
extern TForm_cam* Form_cam;
extern TForm_radiolocation* Form_radiolocation;
extern TForm_radiolink* Form_radiolink;
