package ombrix.controllers;

/** An attack, decay, sustain and release envelope; its stages are named here. */
public class ADSREnvelope
{
    public enum ENV_STAGE { ADSR_Stage_Off, ADSR_Stage_Attack, ADSR_Stage_Attack_Hold, ADSR_Stage_Decay, ADSR_Stage_Sustain, ADSR_Stage_Release }
}
