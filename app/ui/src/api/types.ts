// Shapes of the back end's answers that the front end reads. Money and prices stay decimal text.

export type Mode = 'paper' | 'live';
export type Decimal = string;

export interface InstrumentKey {
  exchange: string;
  tradingsymbol: string;
}

export interface PositionRef {
  mode: Mode;
  strategyId: string;
  exchange: string;
  tradingsymbol: string;
  product: string;
}

export interface KillTrip {
  reason: string;
  [field: string]: unknown;
}

export interface RiskStatus {
  liveEnabled: boolean;
  liveConnected: boolean;
  paperKill: KillTrip | null;
  liveKill: KillTrip | null;
  settings: Record<string, unknown>;
}

export interface BrokerAccount {
  id: string;
  broker: { kind: string; label: string };
  label: string;
  clientId: string | null;
  connected: boolean;
  isDefault: boolean;
  user: { userId: string; userName?: string } | null;
  [field: string]: unknown;
}

export type MarketPhase = 'weekend' | 'holiday' | 'before_open' | 'pre_open' | 'open' | 'after_close';

export interface MarketStatus {
  phase: MarketPhase;
  istNow: string;
  closesAtMs: number | null;
  nextOpenMs: number | null;
}

export interface TunnelState {
  state: string;
  retrying?: boolean;
  url?: string | null;
  [field: string]: unknown;
}

export interface TunnelInfo {
  provider: string;
  status: TunnelState | null;
  [field: string]: unknown;
}

export interface EngineEvent {
  type: string;
  mode?: Mode;
  reason?: string;
  level?: string;
  message?: string;
  [field: string]: unknown;
}

export interface TickPayload {
  exchange: string;
  tradingsymbol: string;
  ltp: Decimal | number;
  at: number;
  dayVolume: number;
}
