#pragma once

// The palm the user chose on the palm home: it names the capture screen's title. Back from a
// result page clears the choice. One per process, main thread.
class PalmRecognizeManager {
public:
    enum PalmType : int { Left = 0, Right = 1, Unset = 2 };

    static PalmRecognizeManager& shared();

    PalmType palmType = Unset;
};
