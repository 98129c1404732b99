import { useQuery, useQueryClient } from '@tanstack/react-query';
import { OctagonX } from 'lucide-react';
import { useState } from 'react';
import { commandClient } from '../api/commandClient';
import type { Mode } from '../api/types';
import { errorText } from '../data/errors';
import { sharedQueries } from '../data/sharedQueries';
import { toast } from '../data/toasts';
import { ConfirmDialog } from '../widgets/ConfirmDialog';

export const kRiskPollMs = 15_000;

const kModes: { mode: Mode; name: string }[] = [
  { mode: 'live', name: 'Live' },
  { mode: 'paper', name: 'Paper' },
];

export function KillSwitchButton({ collapsed }: { collapsed: boolean }) {
  const client = useQueryClient();
  const { data: risk } = useQuery({ ...sharedQueries.risk(), refetchInterval: kRiskPollMs });
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const on = Boolean(risk?.paperKill || risk?.liveKill);
  const text = on ? 'Kill switch on' : 'Kill switch';

  // Both modes are tripped together and each outcome is reported, whatever the other's.
  const stopEverything = async () => {
    setBusy(true);
    const outcomes = await Promise.allSettled(kModes.map(({ mode }) => commandClient.killSwitch(mode)));
    setBusy(false);
    setOpen(false);
    outcomes.forEach((outcome, i) => {
      const name = kModes[i]!.name;
      if (outcome.status === 'rejected') toast.error(`${name}: ${errorText(outcome.reason)}`);
      else
        toast.info(
          `${name}: kill switch on. No new entries today; Dovra's working orders cancelled and exits sent.`,
        );
    });
    void client.invalidateQueries({ queryKey: ['risk'] });
  };

  return (
    <>
      <button
        type="button"
        className={`kill-switch${on ? ' on' : ''}`}
        title={on ? 'Kill switch is on for today' : 'Stop all trading now'}
        aria-label={collapsed ? text : undefined}
        onClick={() => setOpen(true)}
      >
        <OctagonX aria-hidden="true" />
        {!collapsed && <span>{text}</span>}
      </button>
      <ConfirmDialog
        open={open}
        onOpenChange={setOpen}
        title="Stop all trading now?"
        danger
        busy={busy}
        confirmLabel="Stop everything"
        onConfirm={stopEverything}
        body={
          <>
            <p>
              This blocks new entries for the rest of the day, cancels Dovra's working orders and
              squares off Dovra's open positions.
            </p>
            <p>Applies to live and paper trading.</p>
            <p>
              Anything Dovra can't cancel or close, for example while a broker account is signed
              out, is listed afterwards so you can do it at your broker.
            </p>
          </>
        }
      />
    </>
  );
}
