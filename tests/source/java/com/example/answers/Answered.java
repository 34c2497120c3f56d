package com.example.answers;

// The program whose breakpoints the source pane's debug session sends while
// it stands stopped in main, its class loaded. Lines the tests aim at carry a
// marker comment "@name".
public class Answered
{
    int level = 1;

    int Twice (int value)
    {
        int result = value * level * 2;   // @twice-body
        return result;                    // @twice-return
    }

    public static void main (String[] args)
    {
        Answered answered = new Answered();
        int twice = answered.Twice (3);   // @main-call
        System.out.println ("Answered " + twice);
    }
}
