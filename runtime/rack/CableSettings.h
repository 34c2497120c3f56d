#pragma once

#include "platform/JuceIncludes.h"

// The settings that steer how cables are drawn, highlighted and animated. The
// host settings keep one block; the cable layer keeps its own copy.
struct CableSettings
{
    bool TransButCurModule = false;          // cables of the module under the pointer stay opaque
    bool TransButCurJack = true;             // the same for the jack under the pointer
    bool bJackOnly = false;
    bool bCurved = true;
    bool bAnimationRunning = true;
    double Antensity = 0.5;                  // animation intensity, 0..1
    float dotSpeed = 200.0f;                 // signal dots, pixels per second
    int dotEmissionPeriodMs = 500;
    bool bFlicker = false;
    bool CablesMoveAway = false;
    bool b3DCables = true;                   // stored as "3DCables"
    bool CableShadows = true;
    double CableThickness = 1.0;
    float TransparencyLevel = 0.3f;          // 0..1
    bool AnimateCables = true;
    juce::Colour CableColor { (juce::uint8) 255, (juce::uint8) 179, (juce::uint8) 0, (juce::uint8) 255 };
    bool RandomCableColor = true;
    bool HideCablesDuringModuleDrag = true;
    bool bDoJackPlatterAnimations = true;
};
