package com.example.tips;

public class Doubler
{
    public int twice (int x)
    {
        int twiceX = x * 2;
        return twiceX;
    }

    public static long scaled (long value, int by)
    {
        return value * by;
    }
}
