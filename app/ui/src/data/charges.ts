// Estimate of one order set's statutory charges and a flat-fee broker's brokerage, in rupees.
import { toNumber, type Numeric } from './format';

export interface ChargeLeg {
  kind: 'CE' | 'PE' | 'FUT';
  side: 'BUY' | 'SELL';
  quantity: Numeric;
  price: Numeric;
}

// Securities transaction tax went up from 1 April 2026 00:00 IST.
const kNewSttFromMs = Date.UTC(2026, 2, 31, 18, 30);

const kRates = {
  option: { sttOld: 0.001, sttNew: 0.0015, exchange: 0.0003503, stamp: 0.00003 },
  future: { sttOld: 0.0002, sttNew: 0.0005, exchange: 0.0000173, stamp: 0.00002 },
};
const kFlatBrokerage = 20;
const kFuturesBrokerageRate = 0.0003;
const kRegulatorRate = 0.000001;
const kGstRate = 0.18;

function legCharges(leg: ChargeLeg, atMs: number): number {
  const turnover = Math.max(0, toNumber(leg.quantity) * toNumber(leg.price));
  if (turnover === 0) return 0;
  const isOption = leg.kind !== 'FUT';
  const rates = isOption ? kRates.option : kRates.future;
  const brokerage = isOption
    ? kFlatBrokerage
    : Math.min(kFlatBrokerage, turnover * kFuturesBrokerageRate);
  const sttRate = atMs >= kNewSttFromMs ? rates.sttNew : rates.sttOld;
  const stt = leg.side === 'SELL' ? turnover * sttRate : 0;
  const exchange = turnover * rates.exchange;
  const regulator = turnover * kRegulatorRate;
  const stamp = leg.side === 'BUY' ? turnover * rates.stamp : 0;
  const gst = kGstRate * (brokerage + exchange + regulator);
  return brokerage + stt + exchange + regulator + stamp + gst;
}

export function estimateCharges(legs: readonly ChargeLeg[], atMs: number = Date.now()): number {
  const total = legs.reduce((sum, leg) => sum + legCharges(leg, atMs), 0);
  return Math.round((total + Number.EPSILON) * 100) / 100;
}
