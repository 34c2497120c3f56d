package com.example.tips;

// A module whose helper class lives in another file: only the running program
// tells the editor what the helper's methods take.
public class Tips
{
    Doubler helper = new Doubler();
    String name = "tips";

    int Use()
    {
        return helper.twice (3);   // @call
    }

    public static void main (String[] args) throws Exception
    {
        Tips tips = new Tips();
        System.out.println ("ready " + tips.Use());
        Thread.sleep (600000);
    }
}
