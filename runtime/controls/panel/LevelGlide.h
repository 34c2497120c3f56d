#pragma once

// The timer-driven glide of a meter's level: a new target is reached over a
// number of ticks, in equal steps from the current level and then exactly.
// Message thread (the meters' timers and value setters).
struct LevelGlide
{
    float currentLevel = 0.0f;
    float targetLevel = 0.0f;
    int stepsLeft = 0;
    float stepSize = 0.0f;

    // Shows the level at the next tick.
    void JumpTo (float level) noexcept
    {
        currentLevel = targetLevel = level;
        stepsLeft = 0;
    }

    // Glides from the current level to the new one over `steps` ticks; with
    // no steps the current level is the new one at once.
    void GlideTo (float level, int steps) noexcept
    {
        targetLevel = level;
        if (steps > 0)
        {
            stepsLeft = steps;
            stepSize = (level - currentLevel) / (float) steps;
        }
        else
        {
            currentLevel = level;
            stepsLeft = 0;
        }
    }

    // One tick: the level to display now.
    float Advance() noexcept
    {
        if (stepsLeft <= 0)
            return targetLevel;

        if (--stepsLeft > 0)
            currentLevel += stepSize;
        else
            currentLevel = targetLevel;
        return currentLevel;
    }
};
