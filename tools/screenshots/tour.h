// The tour of Velmora's windows that the user guide shows: the real start-up,
// the example race loaded through the Load button, the heats, the wizard
// pages, the report windows, the certificates and the questions, each
// window grabbed as a picture in the state the guide describes.
#pragma once

#include <QString>

namespace velmora::shots {

class PictureFolder;

// Runs the tour; the number of steps that went wrong (0: every picture taken
// as planned). `exampleRace` is the race file the Load button is given;
// `browser`, when set, the Chromium program that takes the web pages.
int RunTour(PictureFolder& pictures, const QString& exampleRace, const QString& browser = {});

}  // namespace velmora::shots
